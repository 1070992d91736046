/*
 * Hands control to ProgramMain and returns its result as exit status.
 */
#include "app/unit_zq.h"

int main() { return ProgramMain(); }
