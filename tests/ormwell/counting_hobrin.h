#pragma once
// This test program brings its own memory manager in place of libhobrin: the same two operations
// over malloc, counting the blocks given and taken back, and able to refuse requests so that tests
// reach the paths taken when no block is available.
namespace ormwell_test {

struct HobrinCounts {
  int given = 0;
  int taken = 0;
};

HobrinCounts hobrinCounts();

// Every block given so far has been taken back.
void expectAllBlocksReturned();

// While alive, every request after the first `granted` ones gets null.
class HobrinRefusal {
 public:
  explicit HobrinRefusal(int granted);
  ~HobrinRefusal();
  HobrinRefusal(const HobrinRefusal&) = delete;
  HobrinRefusal& operator=(const HobrinRefusal&) = delete;
};

}  // namespace ormwell_test
