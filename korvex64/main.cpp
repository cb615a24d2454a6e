/*
 * Runs the global application object with the command line and returns its result.
 */
#include "korvex64/korvex64.h"

korvex64::CKorvex64App theApp;

int main(int argc, char** argv)
{
    return theApp.Run(argc, argv);
}
