#pragma once

#include <string>

namespace ombrevast::stimuli {

// Decimal with thousands separators ("2,204,258"), as error messages show sizes.
std::string grouped(long long n);

} // namespace ombrevast::stimuli
