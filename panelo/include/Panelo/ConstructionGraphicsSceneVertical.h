#ifndef Panelo_ConstructionGraphicsSceneVerticalH
#define Panelo_ConstructionGraphicsSceneVerticalH

#include <Panelo/ConstructionGraphicsSceneBase.h>

namespace Panelo {

/*! Construction drawing: Layers stacked with the first layer at the bottom, the dimension chain at the right. */
class ConstructionGraphicsSceneVertical : public ConstructionGraphicsSceneBase {
	Q_OBJECT
public:
	ConstructionGraphicsSceneVertical(bool onScreen, QPaintDevice * device, QObject * parent = nullptr);

protected:
	void calculatePositions() override;
	void drawDimensions() override;
	void drawLayers() override;
	void drawMarks() override;
	void drawMarkedArea() override;
};

} // namespace Panelo

#endif // Panelo_ConstructionGraphicsSceneVerticalH
