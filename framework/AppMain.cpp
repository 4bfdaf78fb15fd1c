// The program's entry point belongs to the framework.
#include "framework/WinApp.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
