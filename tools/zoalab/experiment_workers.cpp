// Worker processes of an experiment: seeds run J at once in forked children (the engine keeps its state in
// globals, so one process runs one seed at a time), their results handed on in order.
#include "tools/zoalab/experiment_workers.h"

#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "tools/zoalab/experiment_run.h"

namespace {

// A result on the pipe: its byte count, then the index, the result's fixed part, the samples and the text.
struct FrameHead {
  uint64_t bytes;  // of everything after this field
  int32_t index;
  int32_t failed;
  RunRecord record;
  uint64_t sampleCount;
  uint64_t textBytes;
};

int writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return -1;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

void encode(int index, const SeedResult& result, std::string* frame) {
  FrameHead head = {};
  head.index = index;
  head.failed = result.failed;
  head.record = result.record;
  head.sampleCount = result.samples.size();
  head.textBytes = result.genotypes.size();
  size_t sampleBytes = result.samples.size() * sizeof(PopSample);
  head.bytes = sizeof head - sizeof head.bytes + sampleBytes + result.genotypes.size();
  frame->assign(reinterpret_cast<const char*>(&head), sizeof head);
  frame->append(reinterpret_cast<const char*>(result.samples.data()), sampleBytes);
  frame->append(result.genotypes);
}

// Takes one whole frame off the front of buffer; 0 when none is complete yet.
int decode(std::string* buffer, size_t* used, int* index, SeedResult* result) {
  size_t available = buffer->size() - *used;
  if (available < sizeof(FrameHead)) {
    return 0;
  }
  FrameHead head;
  std::memcpy(&head, buffer->data() + *used, sizeof head);
  if (available < sizeof head.bytes + head.bytes) {
    return 0;
  }
  const char* p = buffer->data() + *used + sizeof head;
  *index = head.index;
  result->failed = head.failed;
  result->record = head.record;
  result->samples.resize(head.sampleCount);
  std::memcpy(result->samples.data(), p, head.sampleCount * sizeof(PopSample));
  p += head.sampleCount * sizeof(PopSample);
  result->genotypes.assign(p, head.textBytes);
  *used += sizeof head.bytes + head.bytes;
  return 1;
}

[[noreturn]] void workerLoop(int fd, std::atomic<int>* next, int count,
                             const std::function<void(int, SeedResult*)>& runSeed) {
  SeedResult result;
  std::string frame;
  while (true) {
    int index = next->fetch_add(1);
    if (index >= count) {
      break;
    }
    runSeed(index, &result);
    encode(index, result, &frame);
    if (writeAll(fd, frame.data(), frame.size()) != 0) {
      _exit(1);
    }
  }
  close(fd);
  // _exit: the parent's buffered output must not be written a second time by this copy of the process.
  _exit(0);
}

}  // namespace

int processorCount() {
  // The processors this process may use (a Slurm allocation or taskset narrows them), else all online.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return CPU_COUNT(&set);
  }
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

int runSeedsInWorkers(int count, int jobs, const std::function<void(int, SeedResult*)>& runSeed,
                      const std::function<void(int, SeedResult&)>& consume) {
  if (jobs <= 1 || count <= 1) {
    SeedResult result;
    for (int i = 0; i < count; i++) {
      runSeed(i, &result);
      consume(i, result);
    }
    return 0;
  }
  int workers = jobs < count ? jobs : count;
  void* shared =
      mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    std::fprintf(stderr, "zoalab: cannot start the worker processes (%s)\n", std::strerror(errno));
    return -1;
  }
  std::atomic<int>* next = new (shared) std::atomic<int>(0);
  std::vector<pid_t> pids;
  std::vector<int> fds;
  std::fflush(nullptr);
  int status = 0;
  const pid_t parent = getpid();
  for (int w = 0; w < workers; w++) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
      status = -1;
      break;
    }
    pid_t pid = fork();
    if (pid < 0) {
      close(pipeEnds[0]);
      close(pipeEnds[1]);
      status = -1;
      break;
    }
    if (pid == 0) {
      // A worker whose experiment was killed ends too, instead of running its seed for nobody.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) {
        _exit(1);
      }
      runningInWorker = 1;
      for (int fd : fds) {
        close(fd);
      }
      close(pipeEnds[0]);
      workerLoop(pipeEnds[1], next, count, runSeed);
    }
    close(pipeEnds[1]);
    pids.push_back(pid);
    fds.push_back(pipeEnds[0]);
  }
  if (status != 0) {
    std::fprintf(stderr, "zoalab: cannot start the worker processes (%s)\n", std::strerror(errno));
    // The workers that did start still run every seed; collect them as usual.
    status = 0;
    if (pids.empty()) {
      munmap(shared, sizeof(std::atomic<int>));
      return -1;
    }
  }

  std::vector<std::unique_ptr<SeedResult>> waiting(static_cast<size_t>(count));
  std::vector<std::string> buffers(fds.size());
  std::vector<size_t> used(fds.size(), 0);
  int consumed = 0;
  int forwarded = 0;
  size_t open = fds.size();
  char chunk[1 << 16];
  while (open > 0) {
    std::vector<pollfd> polls;
    std::vector<size_t> which;
    for (size_t w = 0; w < fds.size(); w++) {
      if (fds[w] >= 0) {
        polls.push_back(pollfd{fds[w], POLLIN, 0});
        which.push_back(w);
      }
    }
    // A stop meant for the experiment reaches the workers too, which save their checkpoints and end.
    if (stopSignal() != 0 && !forwarded) {
      forwarded = 1;
      for (pid_t pid : pids) {
        kill(pid, stopSignal());
      }
    }
    if (poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    for (size_t k = 0; k < polls.size(); k++) {
      if (polls[k].revents == 0) {
        continue;
      }
      size_t w = which[k];
      ssize_t n = read(fds[w], chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n <= 0) {
        close(fds[w]);
        fds[w] = -1;
        open--;
        continue;
      }
      buffers[w].append(chunk, static_cast<size_t>(n));
      int index = 0;
      auto result = std::make_unique<SeedResult>();
      while (decode(&buffers[w], &used[w], &index, result.get())) {
        if (index >= 0 && index < count) {
          waiting[static_cast<size_t>(index)] = std::move(result);
        }
        result = std::make_unique<SeedResult>();
      }
      buffers[w].erase(0, used[w]);
      used[w] = 0;
      while (consumed < count && waiting[static_cast<size_t>(consumed)] != nullptr) {
        consume(consumed, *waiting[static_cast<size_t>(consumed)]);
        waiting[static_cast<size_t>(consumed)].reset();
        consumed++;
      }
    }
  }
  for (int fd : fds) {
    if (fd >= 0) {
      close(fd);
    }
  }
  for (pid_t pid : pids) {
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    if (stopSignal() != 0 && WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 128 + stopSignal()) {
      status = -1;  // stopped as asked: the caller says so
    } else if (WIFSIGNALED(wstatus)) {
      std::fprintf(stderr, "zoalab: a worker process was ended by signal %d\n", WTERMSIG(wstatus));
      status = -1;
    } else if (WEXITSTATUS(wstatus) != 0) {
      std::fprintf(stderr, "zoalab: a worker process failed\n");
      status = -1;
    }
  }
  munmap(shared, sizeof(std::atomic<int>));
  if (status == 0 && consumed != count) {
    std::fprintf(stderr, "zoalab: the worker processes delivered %d of %d runs\n", consumed, count);
    status = -1;
  }
  return status;
}
