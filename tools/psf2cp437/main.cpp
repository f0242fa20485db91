// Placeholder: writes empty glyph tables.
#include <cstdio>
// Needs three arguments but uses only argv[3], the output path; exits 2 when arguments are
// missing, 1 when opening fails.
int main(int argc, char** argv) {
  if (argc < 4) return 2;
  FILE* f = std::fopen(argv[3], "w");
  if (!f) return 1;
  std::fprintf(f, "#include \"platform/fonts/fonts.h\"\nnamespace qvx {\nconst uint8_t kBiosFont8x8[256 * 8] = {};\nconst uint8_t kTextFont8x14[256 * 14] = {};\n}\n");
  std::fclose(f);
  return 0;
}
