#include "ReportEngine.h"

namespace print {

ReportEngine::~ReportEngine() = default;

} // namespace print
