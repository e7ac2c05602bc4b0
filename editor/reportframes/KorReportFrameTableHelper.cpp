/*
 * Constructs the helper's table on the borrowed document; as a direct member it needs no explicit
 * delete.
 */
#include "KorReportFrameTableHelper.h"

#include <QSize>

KorReportFrameTableHelper::KorReportFrameTableHelper(KorReportBase * report, QTextDocument * textDocument) :
	m_report(report),
	m_textDocument(textDocument),
	m_table(textDocument, true, QSize(), nullptr)
{
}


KorReportFrameTableHelper::~KorReportFrameTableHelper() = default;
