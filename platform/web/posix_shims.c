// What the browser's and node's C library lacks for zoalab: the processor affinity, which zoalab reads to
// count its workers. Without it zoalab runs one worker, as on a machine of one processor.
#define _GNU_SOURCE
#include <errno.h>
#include <sched.h>

int sched_getaffinity(pid_t pid, size_t size, cpu_set_t* set) {
  (void)pid;
  (void)size;
  (void)set;
  errno = ENOSYS;
  return -1;
}

int __sched_cpucount(size_t size, const cpu_set_t* set) {
  (void)size;
  (void)set;
  return 1;
}

// Process controls (a worker's signal when its parent dies): none here, where zoalab starts no workers.
int prctl(int option, ...) {
  (void)option;
  errno = EINVAL;
  return -1;
}
