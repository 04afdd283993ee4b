#include "app/time_sliced_yield.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>

namespace corvina {

std::function<void()> TimeSlicedYield(qint64 sliceMs) {
    auto sinceLast = std::make_shared<QElapsedTimer>();
    sinceLast->start();
    return [sinceLast, sliceMs] {
        if (sinceLast->elapsed() < sliceMs) return;
        QCoreApplication::processEvents();
        sinceLast->restart();
    };
}

}  // namespace corvina
