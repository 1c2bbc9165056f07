#pragma once
// The backend's: the rows and columns of the window or terminal the
// program writes to; false when there is none.

namespace hosted {

bool WindowSize(int& rows, int& columns);

}  // namespace hosted
