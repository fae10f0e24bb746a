// The calculate command bound to the click of 按钮1.
#pragma once

namespace pelorin {

void OnCalculateClicked();

}  // namespace pelorin
