#include "engine/platform/Clock.h"

#include <chrono>
#include <ctime>

#include "engine/platform/DateTime.h"

namespace engine {
namespace {

std::shared_ptr<Clock>& Installed() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

}  // namespace

Clock& Clock::Current() {
    return *Installed();
}

std::shared_ptr<Clock> Clock::Set(std::shared_ptr<Clock> clock) {
    auto previous = Installed();
    Installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
    return previous;
}

int64_t SystemClock::UtcTicks() const {
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return DateTime::UNIX_EPOCH_TICKS + since / 100;
}

LocalDate SystemClock::Today() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace engine
