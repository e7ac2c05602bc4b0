/*
 * Runs the date scale in UTC, independent of the local time zone.
 */
#include "GRAFO/DateScaleEngine.h"

namespace GRAFO {

DateScaleEngine::DateScaleEngine() :
	QwtDateScaleEngine(Qt::UTC)
{
	setTimeSpec(Qt::UTC);
}

} // namespace GRAFO
