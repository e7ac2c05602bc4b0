/*
 * Makes a vector field available as a chart series. The constructor creates the plot item and
 * passes it to the base class; the other methods reach it through vectorField and forward their
 * settings.
 */
#include "GRAFO/VectorFieldSeries.h"

#include "GRAFO/PlotVectorField.h"

namespace GRAFO {

VectorFieldSeries::VectorFieldSeries(Chart * chart, const QString & title) :
	ChartSeries(new PlotVectorField(title), chart)
{
}


PlotVectorField * VectorFieldSeries::vectorField() const {
	// The unchecked cast relies on the constructor having passed a PlotVectorField to the base
	// class.
	return static_cast<PlotVectorField *>(m_ser);
}


// Each array must hold count values, which are copied into samples. If one of the pointers is
// null, the field is emptied, and the data still counts as valid.
void VectorFieldSeries::setData(unsigned int count, const double * x, const double * y, const double * vx,
	const double * vy)
{
	QVector<VectorSample> samples;
	if (x != nullptr && y != nullptr && vx != nullptr && vy != nullptr)
		for (unsigned int i = 0; i < count; ++i)
			samples.append(VectorSample(x[i], y[i], vx[i], vy[i]));
	vectorField()->setSamples(samples);
	m_dataValid = true;
}


void VectorFieldSeries::setArrowShape(bool thin, double maxLength, double minLength, double scaleFactor) {
	// The thin arrow is drawn with lines and needs no tail width.
	vectorField()->setArrowSymbol(thin ? VectorFieldItem::ThinArrow : VectorFieldItem::Arrow, 6, thin ? 0 : 1);
	vectorField()->setArrowLengthBounds(minLength, maxLength);
	vectorField()->setMagnitudeScaleFactor(scaleFactor);
}


void VectorFieldSeries::setColor(const QColor & color) {
	// Pen and brush are read, recoloured and written back, so their width and style survive.
	QPen pen = vectorField()->pen();
	pen.setColor(color);
	vectorField()->setPen(pen);
	QBrush brush = vectorField()->brush();
	brush.setColor(color);
	vectorField()->setBrush(brush);
}


void VectorFieldSeries::setFilterVectors(bool filter) {
	// Filtering also needs a positive raster size on the item; without it drawnSamples returns all
	// samples.
	vectorField()->setPaintAttribute(VectorFieldItem::FilterVectors, filter);
}


void VectorFieldSeries::setMagnitudeRange(const QwtInterval & range) {
	vectorField()->setMagnitudeRange(range);
}


void VectorFieldSeries::setConstructionLines(const TABLO::GridCoordinates & lines) {
	vectorField()->setConstructionLines(lines);
}


void VectorFieldSeries::setConstructionLinePen(const QPen & pen) {
	vectorField()->setConstructionLinePen(pen);
}

} // namespace GRAFO
