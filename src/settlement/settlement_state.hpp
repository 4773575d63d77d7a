#pragma once
// State of the load-settlement analysis that outlives one of its phases (the verification curves
// read what the load-settlement solution leaves).

namespace torva {

struct SettlementState {
  bool diametersInMetres = false;
};

}  // namespace torva
