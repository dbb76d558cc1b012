// The observer of a whole job when nobody watches its periods: calling it does nothing and
// costs nothing once inlined.
#pragma once

namespace ct {

struct NoObserver {
  template <class... Arguments>
  void operator()(const Arguments&...) const {}
};

}  // namespace ct
