/*
 * Hands the pointer editor's entry routine to the platform's program runner.
 */
#include "platform/frontend/runner.h"
#include "pointer_editor/pointer_editor.h"

int main() { return qvx::ProgramMain("ARROWKIT", qvx::PTRMAIN); }
