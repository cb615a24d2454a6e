/*
 * Starts the launcher by running its one global application object.
 */
#include "brenmark/brenmark.h"

brenmark::CBrenmarkApp theApp;

int main(int argc, char** argv)
{
    return theApp.Run(argc, argv);
}
