#ifndef GRAFO_DataReductionCurveFitterH
#define GRAFO_DataReductionCurveFitterH

#include <qwt_curve_fitter.h>

namespace GRAFO {

/*! Thins long polylines to at most 500 points: Douglas-Peucker weeding with tolerances 1e-4, 1e-3,
	1e-2 and 0.1 in turn, each on the full input, until the result is small enough.
*/
class DataReductionCurveFitter : public QwtWeedingCurveFitter {
public:
	DataReductionCurveFitter();

	QPolygonF fitCurve(const QPolygonF & polygon) const override;
};

} // namespace GRAFO

#endif // GRAFO_DataReductionCurveFitterH
