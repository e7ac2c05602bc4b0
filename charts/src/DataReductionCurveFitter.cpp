/*
 * Thins a polygon with growing tolerance until at most 500 points remain, then reports the result.
 * Each pass starts from the full polygon, so errors do not add up; after the last tolerance the
 * result is returned whatever its size.
 */
#include "GRAFO/DataReductionCurveFitter.h"

#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

namespace GRAFO {

DataReductionCurveFitter::DataReductionCurveFitter() :
	QwtWeedingCurveFitter(1.0)
{
}


QPolygonF DataReductionCurveFitter::fitCurve(const QPolygonF & polygon) const {
	// the fitter keeps its own settings; each pass runs a weeding fitter of its tolerance
	QwtWeedingCurveFitter weeding;
	// Weeding in chunks of 100 points bounds the cost for long curves.
	weeding.setChunkSize(100);
	const double tolerances[] = { 1e-4, 1e-3, 1e-2, 0.1 };
	double tolerance = 0;
	QPolygonF result;
	for (double t : tolerances) {
		tolerance = t;
		weeding.setTolerance(tolerance);
		result = weeding.fitCurve(polygon);
		if (result.size() <= 500)
			break;
	}
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Data reduction (tol=%3): %1   -> %2\n")
		.arg(polygon.size()).arg(result.size()).arg(tolerance),
		ZEK::MessageType::Progress, "[DataReductionCurveFitter::fitCurve]", 2);
	return result;
}

} // namespace GRAFO
