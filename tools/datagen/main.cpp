// datagen: the installation's icons, sparkle images and pointers from text
// pictures, and its PCX and GIF pictures from scene descriptions.
//
//   datagen icon SOURCE OUTPUT      a 50 x 40 picture to an icon file
//   datagen sparkle SOURCE OUTPUT   a 22 x 52 picture to a sparkle file
//   datagen pointer SOURCE OUTPUT   a 16 x 16 pointer picture to a pointer file
//   datagen pcx SOURCE OUTPUT       a scene (scene.h) to a 16-colour PCX file
//   datagen gif SOURCE OUTPUT       a scene to a GIF87a file
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "toolbox/pointer.h"
#include "toolbox/pointer_file.h"
#include "tools/datagen/picture.h"
#include "tools/datagen/scene.h"

int main(int argc, char** argv) {
  using namespace qvx::datagen;
  if (argc != 4) {
    std::fprintf(stderr, "usage: datagen icon|sparkle|pointer|pcx|gif SOURCE OUTPUT\n");
    return 2;
  }
  const std::string kind = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "datagen: cannot read %s\n", argv[2]);
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Picture p;
  PointerPicture pointer;
  std::string error;
  const bool scene = kind == "pcx" || kind == "gif";
  const bool parsed = kind == "pointer" ? ParsePointerPicture(text, pointer, error)
                      : scene           ? ParseScene(text, p, error)
                                        : ParsePicture(text, p, error);
  if (!parsed) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
    return 1;
  }
  std::string bytes;
  if (kind == "pointer") {
    std::string block;
    qvx::SETPTR(pointer.image, int16_t(pointer.hot_x), int16_t(pointer.hot_y), block);
    bytes = qvx::PointerFileRecord(block);
  } else if (scene) {
    const auto f = kind == "pcx" ? PcxFile(p) : GifFile(p);
    bytes.assign(f.begin(), f.end());
  } else if (kind == "icon" && p.width == 50 && p.height == 40) {
    const auto f = IconFile(p);
    bytes.assign(f.begin(), f.end());
  } else if (kind == "sparkle" && p.width == 22 && p.height == 52) {
    bytes = SparkleFile(p);
  } else {
    std::fprintf(stderr, "%s: a %s is %s, not %d by %d\n", argv[2], kind.c_str(),
                 kind == "icon" ? "50 by 40" : kind == "sparkle" ? "22 by 52" : "icon, sparkle or pointer", p.width,
                 p.height);
    return 1;
  }
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "datagen: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
