#include "KorMaterialChartTableWidget.h"

// Placeholder until the function-table editor is built: it remembers what it shows and edits
// nothing.

KorMaterialChartTableWidget::KorMaterialChartTableWidget(QWidget * parent) :
	QWidget(parent)
{
}

KorMaterialChartTableWidget::~KorMaterialChartTableWidget() = default;

bool KorMaterialChartTableWidget::setFunction(PORA::Material * material, MaterialFunctionType type) {
	m_material = material;
	m_functionType = type;
	setVisible(type != NoModel);
	return type != InvalidType;
}

void KorMaterialChartTableWidget::setReadOnly(bool readOnly) {
	m_readOnly = readOnly;
}

bool KorMaterialChartTableWidget::applyToMaterial(PORA::Material * material, bool) {
	return material != nullptr && m_functionType != InvalidType;
}

void KorMaterialChartTableWidget::updateContent() {
}
