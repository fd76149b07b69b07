#pragma once

#include <QString>
#include <QVariant>
#include <map>
#include <optional>
#include <vector>

namespace jet {

// Per-key sums of a data file read by readers of their own, at the same time: each reader is a
// thread with a plain read-only SQLite handle on the file and sums one slice of a whole-number
// column's range (the third key of an index, say), and the slices' sums are added up. Every reader
// begins its read while a handle of the summing's own holds the file's write lock, before it writes
// anything: no program can commit in between, so the readers all read the file as it stood when the
// lock was taken. It touches nothing else of the data runtime (docs/data-runtime.md).
//
// The statements are SQLite's own and touch numbers only (no Jet function or collation): `sums`
// gives rows of a key and a sum, its parameters ?1..?n bound from `values` and the slice's first and
// last value (both in it) as ?n+1 and ?n+2; `range` gives a lowest and highest value of the column,
// with as many of the same `values` as it has parameters, by which the slices are made about as
// large (the first and last slice reach beyond them, so that every row falls in one slice).
class SlicedSums {
public:
    struct Statements {
        QString sums, range;
        std::vector<QVariant> values;  // whole numbers, reals or texts
    };
    // A key's sum: whole numbers add up exactly, reals as reals, Nulls add nothing.
    struct Sum {
        long long whole = 0;
        double real = 0;
        double total() const { return double(whole) + real; }
    };
    using Sums = std::map<double, Sum>;

    // The sums of the file at the path over `slices` slices (1 or more), or none when they cannot be
    // read so: the write lock is held by another (this program's own transaction among them), a
    // handle cannot be opened, a statement fails. The caller then sums as it would alone.
    static std::optional<Sums> read(const QString& path, const Statements& statements, int slices);

    // The slices worth reading at once on this machine: the processors this program may run on.
    static int slicesHere();
};

}  // namespace jet
