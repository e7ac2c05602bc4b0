#include "Kor3DProgram.h"

#include <QDebug>
#include <QOpenGLShaderProgram>

Kor3DProgram::Kor3DProgram(const QString & vertexShader, const QString & fragmentShader,
	const QStringList & uniformNames) :
	m_vertexShaderPath(vertexShader),
	m_fragmentShaderPath(fragmentShader),
	m_uniformNames(uniformNames)
{
}


Kor3DProgram::~Kor3DProgram() = default;
Kor3DProgram::Kor3DProgram(Kor3DProgram &&) = default;
Kor3DProgram & Kor3DProgram::operator=(Kor3DProgram &&) = default;


void Kor3DProgram::create() {
	m_program.reset(new QOpenGLShaderProgram);
	if (!m_program->addShaderFromSourceFile(QOpenGLShader::Vertex, m_vertexShaderPath))
		qDebug() << "Vertex shader errors:\n" << m_program->log();
	if (!m_program->addShaderFromSourceFile(QOpenGLShader::Fragment, m_fragmentShaderPath))
		qDebug() << "Fragment shader errors:\n" << m_program->log();
	if (!m_program->link())
		qDebug() << "Shader linker errors:\n" << m_program->log();
	m_uniformLocations.clear();
	for (const QString & name : m_uniformNames)
		m_uniformLocations.append(m_program->uniformLocation(name));
}


void Kor3DProgram::destroy() {
	m_program.reset();
	m_uniformLocations.clear();
}


bool Kor3DProgram::isLinked() const {
	return m_program != nullptr && m_program->isLinked();
}
