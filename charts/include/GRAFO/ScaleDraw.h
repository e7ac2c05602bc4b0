#ifndef GRAFO_ScaleDrawH
#define GRAFO_ScaleDrawH

#include <qwt_scale_draw.h>

#include "GRAFO/ScaleDrawPenWidth.h"
#include "GRAFO/TickLabelThinning.h"

namespace GRAFO {

/*! The plain scale draw of chart axes: Qwt's scale draw with a real pen width, its labels thinned
	where they would run together. */
class ScaleDraw : public ScaleDrawPenWidth<ThinnedTickLabels<QwtScaleDraw>> {
public:
	ScaleDraw() = default;
};

} // namespace GRAFO

#endif // GRAFO_ScaleDrawH
