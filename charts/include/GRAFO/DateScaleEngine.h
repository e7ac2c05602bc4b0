#ifndef GRAFO_DateScaleEngineH
#define GRAFO_DateScaleEngineH

#include <qwt_date_scale_engine.h>

namespace GRAFO {

/*! Scale engine of a date-time axis: Qwt's date engine working in UTC. */
class DateScaleEngine : public QwtDateScaleEngine {
public:
	DateScaleEngine();
};

} // namespace GRAFO

#endif // GRAFO_DateScaleEngineH
