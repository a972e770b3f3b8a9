/*
 * Runs a callable on a pthread, because std::thread offers no way to set the stack size, and
 * blocks until it ends. The name and the work reach the thread through one struct on the caller's
 * stack.
 */
#include "app/context_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <memory>

namespace gavelry::app {
namespace {

struct ThreadStart {
  std::string name;
  std::function<void()> work;
};

void* thread_main(void* data) {
  auto* start = static_cast<ThreadStart*>(data);
  pthread_setname_np(pthread_self(), start->name.c_str());
  start->work();
  return nullptr;
}

// Takes the code the pthread calls return; they do not report through errno.
tl::unexpected<Error> thread_error(int code) {
  char buffer[256];
  // The GNU strerror_r may return a static text instead of filling the buffer.
  return fail(ErrorKind::System, strerror_r(code, buffer, sizeof buffer));
}

}  // namespace

Result<void> run_on_thread(const std::string& name, std::size_t stack_size, std::function<void()> work) {
  pthread_attr_t attributes;
  if (int code = pthread_attr_init(&attributes); code != 0) return thread_error(code);
  // Destroys the attributes on every return from here on.
  std::unique_ptr<pthread_attr_t, int (*)(pthread_attr_t*)> attributes_guard(&attributes, pthread_attr_destroy);
  if (int code = pthread_attr_setstacksize(&attributes, stack_size); code != 0) return thread_error(code);

  // May live on this stack because the join below outlasts the thread's use of it.
  ThreadStart start{name, std::move(work)};
  pthread_t thread;
  if (int code = pthread_create(&thread, &attributes, thread_main, &start); code != 0) return thread_error(code);
  pthread_join(thread, nullptr);
  return {};
}

}  // namespace gavelry::app
