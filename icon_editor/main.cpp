/*
 * Hands ICONMAIN to ProgramMain, whose result becomes the process's exit status.
 */
#include "icon_editor/icon_editor.h"
#include "platform/frontend/runner.h"

int main() { return qvx::ProgramMain("PIXSMITH", qvx::ICONMAIN); }
