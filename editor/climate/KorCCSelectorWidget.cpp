#include "KorCCSelectorWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

#include "KorClimateConditionEditDialog.h"

KorCCSelectorWidget::KorCCSelectorWidget(QWidget * parent) :
	QWidget(parent),
	m_layout(new QGridLayout(this))
{
	m_layout->setContentsMargins(0, 0, 0, 0);
	m_layout->setColumnStretch(1, 1);
}

KorCCSelectorWidget::~KorCCSelectorWidget() {}
QString KorCCSelectorWidget::placeholderText() { return tr("<select or create new...>"); }
void KorCCSelectorWidget::addClimateCondition(int, const QString &) {}
void KorCCSelectorWidget::addAdditionalClimateCondition(int, const QString &) {}
void KorCCSelectorWidget::setClimateCondition(int, const std::string &) {}
void KorCCSelectorWidget::setAdditionalClimateCondition(int, const std::string &) {}
void KorCCSelectorWidget::climateCondition(int, std::string &) const {}
void KorCCSelectorWidget::additionalClimateCondition(int, std::string &) const {}
bool KorCCSelectorWidget::checkClimateCondition(int) { return true; }
bool KorCCSelectorWidget::checkAdditionalClimateCondition(int) { return true; }
void KorCCSelectorWidget::setClimateConditionEnabled(int, bool) {}
void KorCCSelectorWidget::setClimateConditionVisible(int, bool) {}
void KorCCSelectorWidget::updateButtonText(QComboBox *) {}
void KorCCSelectorWidget::onComboBoxTextChanged(const QString &) {}
void KorCCSelectorWidget::onPushButtonPressed() {}
int KorCCSelectorWidget::appendRow(const QString &, const QString &) { return 0; }
QComboBox * KorCCSelectorWidget::comboBoxOfRow(int) const { return nullptr; }
void KorCCSelectorWidget::fillRow(int, int, const std::string &) {}
void KorCCSelectorWidget::readRow(int, int, bool, std::string &) const {}
bool KorCCSelectorWidget::checkRow(int, int, bool) { return true; }
