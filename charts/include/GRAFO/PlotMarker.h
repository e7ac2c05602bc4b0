#ifndef GRAFO_PlotMarkerH
#define GRAFO_PlotMarkerH

#include <qwt_plot_marker.h>

namespace GRAFO {

class Marker;

/*! The plot item of one model marker. */
class PlotMarker : public QwtPlotMarker {
public:
	PlotMarker() = default;
	~PlotMarker() override;

	/*! Applies every field of the marker record: line style, position, axes, label with its font,
		alignment, orientation and spacing, pen and z order. */
	void applyMarker(const Marker & marker);
};

} // namespace GRAFO

#endif // GRAFO_PlotMarkerH
