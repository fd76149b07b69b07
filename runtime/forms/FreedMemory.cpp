#include "runtime/forms/FreedMemory.h"

#include <QCoreApplication>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace forms {

void giveFreedMemoryBack() {
#ifdef __GLIBC__
    static bool pending = false;
    if (pending || !QCoreApplication::instance()) return;
    pending = true;
    // Some milliseconds per hundred megabytes handed back; a tenth of one where the pages were
    // handed back before. The heap's count of what it keeps free is read in microseconds.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        pending = false;
        if (mallinfo2().fordblks > kKeptFreeBytes) malloc_trim(0);
    });
#endif
}

}  // namespace forms
