#ifndef Panelo_ConstructionGraphicsSceneHorizontalH
#define Panelo_ConstructionGraphicsSceneHorizontalH

#include <Panelo/ConstructionGraphicsSceneBase.h>

namespace Panelo {

/*! Construction drawing: Layers side by side from left to right, the dimension chain below them. */
class ConstructionGraphicsSceneHorizontal : public ConstructionGraphicsSceneBase {
	Q_OBJECT
public:
	ConstructionGraphicsSceneHorizontal(bool onScreen, QPaintDevice * device, QObject * parent = nullptr);

protected:
	void calculatePositions() override;
	void drawDimensions() override;
	void drawLayers() override;
	void drawMarks() override;
	void drawMarkedArea() override;

private:
	/*! Document width the side text needs on the device so that no word of it is broken. */
	double sideTextWidth(const QString & text) const;
};

} // namespace Panelo

#endif // Panelo_ConstructionGraphicsSceneHorizontalH
