// The parts of a compiled help file (.CHM) that chmlib reads without
// checking them, checked before chmlib is given the file.
//
// chmlib takes a file's headers, directory and compression tables as they
// stand: a page length is what it allocates for every look-up, directory
// entries are parsed without a bound, an index page may lead back to itself,
// an object of an unknown section is decompressed before the decompressor
// exists, and the tables of the compressed section are divisors, lengths of
// reads into fixed buffers and sizes of allocations. A damaged file could so
// crash the program, hang it or have it read past its buffers. The file is
// given to chmlib only when:
//   - the file header ("ITSF", version 2 or 3) and the directory header
//     ("ITSP") lie in the file, and a directory page is at least 32 bytes
//     and at most the file long;
//   - every listing page ("PMGL") and index page ("PMGI") of the directory
//     holds only whole entries, names of at most 512 bytes, objects of
//     section 0 (stored) or 1 (compressed) only, and no index page leads
//     back to itself through others;
//   - the compression's control data ("LZXC") lies in the file with 24 to 256
//     bytes and a window of 2^15 to 2^21 bytes that divides its reset
//     interval into a whole, nonzero count of blocks;
//   - the compression's reset table lies in the file with blocks of at most
//     2^21 bytes, every block's compressed length within what chmlib reads
//     it into, and every compressed object within the blocks it lists.
// A file that holds no compressed section needs only the first two.
#pragma once

#include <QByteArrayView>

namespace dlgkit {

bool ChmLayoutIsSound(QByteArrayView file);

}  // namespace dlgkit
