// Readable pages followed by a page that cannot be touched, straight from
// the system (no use of the library's platform layer): a text placed at the
// very end of the first page, without a terminator, shows whether a call
// reads past what it is allowed to.
#ifndef MIRDO_TESTS_PAGE_GARDEE_H
#define MIRDO_TESTS_PAGE_GARDEE_H

#include <cstddef>
#include <string>

namespace mirdo::test {

class PageGardee {
public:
    // At least `octets` readable bytes before the guard page.
    explicit PageGardee(size_t octets = 1);
    ~PageGardee();
    PageGardee(const PageGardee &) = delete;
    PageGardee &operator=(const PageGardee &) = delete;

    bool Prete() const { return page_ != nullptr; }
    // Copies `texte` without its terminator so that its last byte is the
    // last readable one, and answers where it starts.
    char *TexteEnFin(const std::string &texte);

private:
    char *page_ = nullptr;
    size_t taille_ = 0;  // the readable bytes, whole pages
    size_t pageSysteme_ = 0;
};

}  // namespace mirdo::test

#endif
