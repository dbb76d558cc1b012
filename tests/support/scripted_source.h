// A random source for tests that hands out a fixed list of values, so that a test can
// pin each draw of a model step (a boundary value, a rejected pair) and check how many
// draws the step made. Running past the end of the script fails the test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "common/uniform_source.h"

namespace ct::testing {

class ScriptedSource {
 public:
  ScriptedSource(std::initializer_list<double> uniforms,
                 std::initializer_list<std::uint32_t> integers = {})
      : uniforms_(uniforms), integers_(integers) {}

  void addUniforms(std::initializer_list<double> values) {
    uniforms_.insert(uniforms_.end(), values);
  }
  void addUniform(double value) { uniforms_.push_back(value); }
  void addIntegers(std::initializer_list<std::uint32_t> values) {
    integers_.insert(integers_.end(), values);
  }

  double uniform() {
    if (nextUniform_ >= uniforms_.size()) {
      ADD_FAILURE() << "scripted source ran out of uniform values after " << nextUniform_;
      return 0.0;
    }
    return uniforms_[nextUniform_++];
  }

  std::uint32_t below(std::uint32_t n) {
    if (nextInteger_ >= integers_.size()) {
      ADD_FAILURE() << "scripted source ran out of integers after " << nextInteger_;
      return 0;
    }
    const std::uint32_t value = integers_[nextInteger_++];
    EXPECT_LT(value, n) << "scripted integer out of the requested range";
    return value;
  }

  std::size_t uniformsDrawn() const { return nextUniform_; }
  std::size_t integersDrawn() const { return nextInteger_; }
  std::size_t uniformsLeft() const { return uniforms_.size() - nextUniform_; }

 private:
  std::vector<double> uniforms_;
  std::vector<std::uint32_t> integers_;
  std::size_t nextUniform_ = 0;
  std::size_t nextInteger_ = 0;
};

static_assert(UniformSource<ScriptedSource>);

}  // namespace ct::testing
