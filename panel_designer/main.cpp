/*
 * Hands EDITMAIN to the platform runner, whose result becomes the exit status.
 */
#include "panel_designer/designer.h"
#include "platform/frontend/runner.h"

int main() { return qvx::ProgramMain("GLYFORGE", qvx::EDITMAIN); }
