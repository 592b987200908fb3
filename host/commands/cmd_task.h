// The coroutine a host command runs as: it asks for answers with co_await and is suspended while
// none is there, so that a command stays active between the application's ads_command calls.
// A command can await a sub-task (a shared prompt sequence); errors thrown inside reach the
// awaiting command.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace planx::host::cmd {

class Task {
public:
    struct promise_type {
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;
        std::coroutine_handle<promise_type>* current = nullptr;  // where the running innermost task is kept

        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.parent) {
                    if (p.current) *p.current = p.parent;
                    return p.parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (h_) h_.destroy();
    }

    Handle handle() const { return h_; }
    bool done() const { return !h_ || h_.done(); }

    // Awaiting a sub-task runs it at once; the awaiting task goes on when it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        auto& p = h_.promise();
        p.parent = parent;
        p.current = parent.promise().current;
        if (p.current) *p.current = h_;
        return h_;
    }
    void await_resume() {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

private:
    Handle h_;
};

}  // namespace planx::host::cmd
