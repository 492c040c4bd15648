#pragma once

// The program's Chinese translation installed for the life of a scope, as the language
// setting installs it; English is put back afterwards (the tests run in English).

#include "globalstate.h"

#include <QCoreApplication>
#include <QTranslator>

namespace tvtest {

class TranslationScope
{
public:
    // language: 0 English, 1 Chinese. loaded() tells whether the translation was found.
    explicit TranslationScope(int language)
    {
        if (language == 1) {
            m_loaded = m_translator.load(QStringLiteral(":/translations/zh_cn.qm"));
            QCoreApplication::installTranslator(&m_translator);
        }
        setCurrentLanguage(language);
    }
    ~TranslationScope()
    {
        QCoreApplication::removeTranslator(&m_translator);
        setCurrentLanguage(0);
    }
    TranslationScope(const TranslationScope &) = delete;
    TranslationScope &operator=(const TranslationScope &) = delete;
    bool loaded() const { return m_loaded || currentLanguage() == 0; }

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

} // namespace tvtest
