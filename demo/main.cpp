/*
 * Starts the demonstration by passing its entry function to ProgramMain.
 */
#include "demo/tarstour.h"
#include "platform/frontend/runner.h"

int main() { return qvx::ProgramMain("TARSTOUR", qvx::DEMOMAIN); }
