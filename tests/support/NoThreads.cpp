// Preloaded into a program (LD_PRELOAD), makes starting a thread fail as it
// does where the system's limit on processes is reached. VESK_THREADS_LEFT=N
// lets the first N threads start.
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*),
                              void* argument) {
    static std::atomic<int> left{[] {
        const char* n = std::getenv("VESK_THREADS_LEFT");
        return n ? std::atoi(n) : 0;
    }()};
    if (left.fetch_sub(1) <= 0) return EAGAIN;
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return real(thread, attributes, run, argument);
}
