#ifndef Panelo_ReportFrameItemConstructionViewH
#define Panelo_ReportFrameItemConstructionViewH

#include <memory>

#include <Panelo/ConstructionViewData.h>
#include <Panelo/ReportFrameItemBase.h>

namespace Panelo {

class ConstructionGraphicsSceneBase;

/*! A report item showing a drawing of a layered construction; it owns its scene. */
class ReportFrameItemConstructionView : public ReportFrameItemBase {
public:
	ReportFrameItemConstructionView(const ConstructionViewData & data, QPaintDevice * paintDevice, double width,
									bool horizontal, double spaceAfter, double spaceBefore, bool splitAfter);
	~ReportFrameItemConstructionView() override;

	/*! One construction sketch element with the drawing as PNG. */
	void appendDocumentElements(std::vector<ReportDocumentElement> & elements) override;
	void draw(QPainter * painter, const QPointF & position) override;
	/*! The rectangle is fixed by the constructor. */
	void setCurrentRect() override {}

	ConstructionGraphicsSceneBase * scene() const { return m_scene.get(); }

private:
	std::unique_ptr<ConstructionGraphicsSceneBase>	m_scene;
};

} // namespace Panelo

#endif // Panelo_ReportFrameItemConstructionViewH
