/*
 * Settles what the last grant spent with the old reserve, in paint units, then grants budgets
 * scaled by the new one.
 */
#include "player/core/work_budget.h"

namespace reelpane {

void WorkBudget::Renew(std::shared_ptr<WorkReserve> reserve) {
  if (reserve_) {
    // Overspending leaves left_ negative, so the overshoot is charged too.
    reserve_->Take((granted_.actions - left_.actions) * kCostOfAction +
                   (granted_.visits - left_.visits) * kCostOfVisit +
                   (granted_.loading - left_.loading) * kCostOfLoading + measuring_.Spent());
  }
  // The shares below read reserve_, so it must change first.
  reserve_ = std::move(reserve);
  const auto share = [](int64_t budget) { return reserve_ ? reserve_->ShareOf(budget) : budget; };
  left_ = granted_ = {share(kWorkPerHostCall), share(kVisitsPerHostCall), share(kLoadingPerHostCall)};
  measuring_.Renew(share(kMeasuringWorkPerHostCall));
}

}  // namespace reelpane
