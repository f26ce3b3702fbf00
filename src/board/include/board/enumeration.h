#pragma once

// Lazy walks over grids and lazy combinations / permutations, in fixed visiting orders that the
// board's pair order depends on.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ranges>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace pairpath {

struct IndexedItem2Util {
  // One cell of a two-dimensional array with its row and column.
  template <class T>
  class IndexedItem2 {
   public:
    IndexedItem2(T element, int32_t y, int32_t x) : element_(std::move(element)), y_(y), x_(x) {}
    const T& Element() const { return element_; }
    int32_t Y() const { return y_; }
    int32_t X() const { return x_; }

   private:
    T element_;
    int32_t y_;
    int32_t x_;
  };

  // Row-major walk of a flat array of `columns` columns. A cell is read when its item is produced,
  // so the caller may overwrite the cell it was just given.
  template <class T>
  class FlatView : public std::ranges::view_interface<FlatView<T>> {
   public:
    class iterator {
     public:
      using value_type = IndexedItem2<std::remove_const_t<T>>;
      using difference_type = std::ptrdiff_t;
      iterator() = default;
      iterator(T* data, size_t count, int32_t columns)
          : data_(data), count_(count), columns_(columns) {}
      value_type operator*() const { return value_type(data_[index_], y_, x_); }
      iterator& operator++() {
        ++index_;
        if (++x_ == columns_) {
          x_ = 0;
          ++y_;
        }
        return *this;
      }
      void operator++(int) { ++*this; }
      friend bool operator==(const iterator& it, std::default_sentinel_t) {
        return it.index_ >= it.count_;
      }

     private:
      T* data_ = nullptr;
      size_t count_ = 0;
      size_t index_ = 0;
      int32_t columns_ = 0;
      int32_t y_ = 0;
      int32_t x_ = 0;
    };

    FlatView(std::span<T> cells, int32_t columns) : cells_(cells), columns_(columns) {}
    iterator begin() const {
      // Only whole rows are walked.
      const size_t count =
          columns_ > 0 ? cells_.size() - cells_.size() % static_cast<size_t>(columns_) : 0;
      return iterator(cells_.data(), count, columns_);
    }
    std::default_sentinel_t end() const { return {}; }

   private:
    std::span<T> cells_;
    int32_t columns_;
  };

  // Row-major walk of an array of rows; each row is walked to its own length.
  template <class Rows>
  class RowsView : public std::ranges::view_interface<RowsView<Rows>> {
   public:
    using Element = std::ranges::range_value_t<std::ranges::range_value_t<Rows>>;
    class iterator {
     public:
      using value_type = IndexedItem2<Element>;
      using difference_type = std::ptrdiff_t;
      iterator() = default;
      explicit iterator(Rows* rows) : rows_(rows) { SkipEmptyRows(); }
      value_type operator*() const {
        return value_type(Row()[static_cast<size_t>(x_)], static_cast<int32_t>(y_), x_);
      }
      iterator& operator++() {
        ++x_;
        SkipEmptyRows();
        return *this;
      }
      void operator++(int) { ++*this; }
      friend bool operator==(const iterator& it, std::default_sentinel_t) {
        return it.y_ >= std::ranges::size(*it.rows_);
      }

     private:
      auto& Row() const { return (*rows_)[y_]; }
      void SkipEmptyRows() {
        while (y_ < std::ranges::size(*rows_) &&
               static_cast<size_t>(x_) >= std::ranges::size(Row())) {
          ++y_;
          x_ = 0;
        }
      }
      Rows* rows_ = nullptr;
      size_t y_ = 0;
      int32_t x_ = 0;
    };

    explicit RowsView(Rows* rows) : rows_(rows) {}
    iterator begin() const {
      if (rows_ == nullptr)
        throw std::invalid_argument("WithIndex: argument \"self\" is missing");
      return iterator(rows_);
    }
    std::default_sentinel_t end() const { return {}; }

   private:
    Rows* rows_;
  };

  template <class T>
  static FlatView<T> WithIndex(std::span<T> cells, int32_t columns) {
    return FlatView<T>(cells, columns);
  }
  template <class T>
  static auto WithIndex(std::vector<std::vector<T>>& self) {
    return RowsView<std::vector<std::vector<T>>>(&self);
  }
  template <class T>
  static auto WithIndex(const std::vector<std::vector<T>>& self) {
    return RowsView<const std::vector<std::vector<T>>>(&self);
  }
  // A missing array fails when the walk starts.
  template <class T>
  static auto WithIndex(const std::vector<std::vector<T>>* self) {
    return RowsView<const std::vector<std::vector<T>>>(self);
  }
};

namespace enumeration_detail {

// Walks index tuples over a random-access range and yields the chosen elements as a vector.
// Next(indices, n) advances to the following tuple, false when there is none.
template <class R, class Stepper>
class IndexTupleView : public std::ranges::view_interface<IndexTupleView<R, Stepper>> {
 public:
  using Element = std::ranges::range_value_t<R>;

  class iterator {
   public:
    using value_type = std::vector<Element>;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(const IndexTupleView* view, bool done) : view_(view), done_(done) {
      if (!done_) {
        done_ = !Stepper::First(indices_, view_->Count(), view_->k_);
        Load();
      }
    }
    const value_type& operator*() const { return current_; }
    iterator& operator++() {
      done_ = !Stepper::Next(indices_, view_->Count());
      Load();
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const iterator& it, std::default_sentinel_t) { return it.done_; }

   private:
    // Elements are re-read from the range for every tuple.
    void Load() {
      if (done_)
        return;
      current_.clear();
      auto first = std::ranges::begin(view_->items_);
      for (size_t i : indices_)
        current_.push_back(first[static_cast<std::ptrdiff_t>(i)]);
    }
    const IndexTupleView* view_ = nullptr;
    bool done_ = true;
    std::vector<size_t> indices_;
    value_type current_;
  };

  IndexTupleView(R items, int64_t k) : items_(std::move(items)), k_(k) {}
  iterator begin() const { return iterator(this, false); }
  std::default_sentinel_t end() const { return {}; }

 private:
  size_t Count() const { return static_cast<size_t>(std::ranges::size(items_)); }
  R items_;
  int64_t k_;
};

// Increasing index tuples, lexicographic: (0,1), (0,2), ..., (1,2), ...
struct CombStepper {
  static bool First(std::vector<size_t>& idx, size_t n, int64_t r) {
    if (r < 0 || static_cast<uint64_t>(r) > n)
      return false;
    idx.resize(static_cast<size_t>(r));
    for (size_t i = 0; i < idx.size(); ++i)
      idx[i] = i;
    return true;
  }
  static bool Next(std::vector<size_t>& idx, size_t n) {
    const size_t r = idx.size();
    for (size_t i = r; i-- > 0;) {
      if (idx[i] < n - r + i) {
        ++idx[i];
        for (size_t j = i + 1; j < r; ++j)
          idx[j] = idx[j - 1] + 1;
        return true;
      }
    }
    return false;
  }
};

// Distinct index tuples, lexicographic by place: each slot takes the unused places in order.
struct PermStepper {
  static bool First(std::vector<size_t>& idx, size_t n, int64_t k) {
    if (k < 0 || static_cast<uint64_t>(k) > n)
      return false;
    idx.resize(static_cast<size_t>(k));
    for (size_t i = 0; i < idx.size(); ++i)
      idx[i] = i;
    return true;
  }
  static bool Next(std::vector<size_t>& idx, size_t n) {
    const size_t k = idx.size();
    std::vector<bool> used(n, false);
    for (size_t v : idx)
      used[v] = true;
    for (size_t i = k; i-- > 0;) {
      used[idx[i]] = false;
      for (size_t v = idx[i] + 1; v < n; ++v) {
        if (used[v])
          continue;
        idx[i] = v;
        used[v] = true;
        size_t next = 0;
        for (size_t j = i + 1; j < k; ++j) {
          while (used[next])
            ++next;
          idx[j] = next;
          used[next] = true;
        }
        return true;
      }
    }
    return false;
  }
};

// `first`, then every element of the range.
template <class R>
class BeforeView : public std::ranges::view_interface<BeforeView<R>> {
 public:
  using Element = std::ranges::range_value_t<R>;
  using Inner = std::ranges::iterator_t<const R>;

  class iterator {
   public:
    using value_type = Element;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(const BeforeView* view, Inner inner) : view_(view), inner_(std::move(inner)) {}
    const Element& operator*() const { return atFirst_ ? view_->first_ : *inner_; }
    iterator& operator++() {
      if (atFirst_)
        atFirst_ = false;
      else
        ++inner_;
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const iterator& it, std::default_sentinel_t) {
      return !it.atFirst_ && it.inner_ == it.view_->End();
    }

   private:
    const BeforeView* view_ = nullptr;
    Inner inner_{};
    bool atFirst_ = true;
  };

  BeforeView(R items, Element first) : items_(std::move(items)), first_(std::move(first)) {}
  iterator begin() const { return iterator(this, std::ranges::begin(items_)); }
  std::default_sentinel_t end() const { return {}; }
  auto End() const { return std::ranges::end(items_); }

 private:
  R items_;
  Element first_;
};

}  // namespace enumeration_detail

struct CombinationExtentions {
  // The r-element combinations of items, lexicographic by place; each keeps the items' order.
  template <std::ranges::random_access_range R>
  requires std::ranges::sized_range<R>
  static auto Comb(R&& items, int64_t r) {
    using V = std::views::all_t<R>;
    return enumeration_detail::IndexTupleView<V, enumeration_detail::CombStepper>(
        std::views::all(std::forward<R>(items)), r);
  }

  // The k-element orderings of items (all of them when k is absent), lexicographic by place;
  // equal values at different places count as different elements.
  template <std::ranges::random_access_range R>
  requires std::ranges::sized_range<R>
  static auto Perm(R&& items, std::optional<int64_t> k = std::nullopt) {
    using V = std::views::all_t<R>;
    const int64_t count = k.value_or(static_cast<int64_t>(std::ranges::size(items)));
    return enumeration_detail::IndexTupleView<V, enumeration_detail::PermStepper>(
        std::views::all(std::forward<R>(items)), count);
  }

  template <std::ranges::forward_range R>
  static auto Before(R&& items, std::ranges::range_value_t<R> first) {
    using V = std::views::all_t<R>;
    return enumeration_detail::BeforeView<V>(std::views::all(std::forward<R>(items)),
                                             std::move(first));
  }
};

}  // namespace pairpath
