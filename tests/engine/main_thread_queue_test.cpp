#include "engine/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/driver.h"
#include "engine/world.h"

namespace pairpath::engine {
namespace {

TEST(MainThreadQueue, RunsEveryPostFromManyThreadsOnTheDrainingThreadInEachThreadsOrder) {
  MainThreadQueue queue;
  constexpr int kThreads = 8, kPosts = 2000;
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread::id> ranOn;
  std::atomic<int> done{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < kPosts; ++i)
        queue.Post([&, t, i] {
          seen[t].push_back(i);
          ranOn.push_back(std::this_thread::get_id());
        });
      ++done;
    });
  // Drain while the workers are still posting, as the frame loop would.
  while (done < kThreads)
    queue.Drain();
  for (auto& w : workers)
    w.join();
  queue.Drain();

  EXPECT_TRUE(queue.Empty());
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i)
      ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
  for (const auto& id : ranOn)
    ASSERT_EQ(id, std::this_thread::get_id());
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrain) {
  MainThreadQueue queue;
  std::vector<int> order;
  queue.Post([&] {
    order.push_back(1);
    queue.Post([&] { order.push_back(3); });
  });
  queue.Post([&] { order.push_back(2); });
  queue.Drain();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FALSE(queue.Empty());
  queue.Drain();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueue, WorkForAnOwnerThatHasGoneIsSkipped) {
  MainThreadQueue queue;
  auto owner = std::make_shared<int>(0);
  int ran = 0;
  queue.PostFor(owner, [&] { ++ran; });
  queue.PostFor(owner, [&] { ++ran; });
  queue.Drain();
  queue.PostFor(owner, [&] { ++ran; });
  owner.reset();
  queue.Drain();
  EXPECT_EQ(ran, 2);
}

TEST(MainThreadQueue, AFailingWorkDoesNotStopTheRest) {
  MainThreadQueue queue;
  int ran = 0;
  queue.Post([] { throw std::runtime_error("bad result"); });
  queue.Post([&] { ++ran; });
  queue.Drain();
  EXPECT_EQ(ran, 1);
}

TEST(MainThreadQueue, WorldDrainsBeforeUpdatesAndDropsPostsAfterItHasGone) {
  std::shared_ptr<MainThreadQueue> queue;
  int ran = 0;
  int64_t ranInFrame = -1;
  {
    World world;
    queue = world.MainThread();
    std::thread worker([&] { queue->Post([&] { ranInFrame = world.GetTime().frameCount; }); });
    worker.join();
    world.Frame(1.0f / 30, 0);
    EXPECT_EQ(ranInFrame, 1);
    queue->Post([&] { ++ran; });
  }
  // The world went with work still waiting, and a worker finishes late: neither runs.
  std::thread late([&] { queue->Post([&] { ++ran; }); });
  late.join();
  queue->Drain();
  EXPECT_EQ(ran, 0);
}

// A driver that waits for promised work sees a slow worker's result in the frame after the ask,
// every time; one that does not wait runs ahead of it. A promise given up without a result
// releases the wait as well.
TEST(MainThreadQueue, ADriverThatWaitsSeesPromisedResultsInTheNextFrame) {
  World world;
  const auto queue = world.MainThread();
  Driver driver(world);
  auto slowWorker = [&](bool& arrived) {
    return std::thread([promise = queue->Expect(), &arrived, queue]() mutable {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      queue->Post([&] { arrived = true; });
      promise = {};  // kept once the result is posted
    });
  };
  bool unwaited = false;
  std::thread first = slowWorker(unwaited);
  driver.Step(1);
  EXPECT_FALSE(unwaited) << "without waiting the frame runs before the result is back";
  first.join();

  driver.backgroundWait = std::chrono::seconds(20);
  bool waited = false;
  std::thread second = slowWorker(waited);
  driver.Step(1);
  EXPECT_TRUE(waited);
  second.join();

  std::thread givenUp([promise = queue->Expect()]() mutable {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    promise = {};
  });
  EXPECT_FALSE(queue->WaitForPromises(std::chrono::milliseconds(0)));
  EXPECT_TRUE(queue->WaitForPromises(std::chrono::seconds(20)));
  givenUp.join();
}

}  // namespace
}  // namespace pairpath::engine
