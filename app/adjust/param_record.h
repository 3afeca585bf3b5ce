#pragma once
// The value record of one step of the adjustment panel's undo history.
struct ParamRecord {
  int value = 0;
};
