// Writes one value into the store file named on the command line.
#include "platform/core/IntStore.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    IntStore(argv[1]).SetInt("score", 1);
    return 0;
}
