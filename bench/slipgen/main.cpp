// Writes the seeded benchmark company file:
//   slipgen <file> [lines (default 100000)] [departments (default 0)] [seed]
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "bench/slipgen/SlipGen.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: slipgen <file> [lines] [departments] [seed]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    // Checked before SlipGen is built, because its constructor creates the file and needs a path
    // where nothing stands yet.
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "slipgen: %s exists\n", argv[1]);
        return 2;
    }
    SlipGenOptions options;
    // Text that is no number reads as 0: as a line count it leaves the file without slips, as a
    // department count it makes a company without departments.
    if (argc > 2) options.lines = std::atoi(argv[2]);
    if (argc > 3) options.departments = std::atoi(argv[3]);
    if (argc > 4) options.seed = uint32_t(std::strtoul(argv[4], nullptr, 10));
    SlipGen gen(path, options);
    gen.writeAll();
    std::printf("%d lines in %d slips\n", gen.lines(), gen.slipCount());
    return 0;
}
