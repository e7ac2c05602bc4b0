#include "KorConditionListWidget.h"
#include "ui_KorConditionListWidget.h"

#include "KorUndoRemoveDefinition.h"

KorConditionListWidget::KorConditionListWidget(QWidget * parent, int definitionType,
	KorConstructionGraphicsView * constructionView) :
	QWidget(parent),
	m_ui(new Ui::KorConditionListWidget),
	m_definitionType(definitionType),
	m_constructionView(constructionView)
{
	m_ui->setupUi(this);
}


KorConditionListWidget::~KorConditionListWidget() {
	delete m_ui;
}


void KorConditionListWidget::setAssignmentWindowVisible(bool visible) {
	m_ui->assignmentsWidget->setVisible(visible);
	const QSignalBlocker block(m_ui->actionToggleAssignmentWindow);
	m_ui->actionToggleAssignmentWindow->setChecked(visible);
}


void KorConditionListWidget::on_actionRemove_triggered() {
	const int row = m_ui->tableWidget->currentRow();
	if (row < 0)
		return;
	KorUndoRemoveDefinition::createRemoveDefinitionAction(m_definitionType, static_cast<unsigned int>(row));
}
