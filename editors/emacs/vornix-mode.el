;;; vornix-mode.el --- Major mode for Vornix micro-programs  -*- lexical-binding: t -*-

;; Version: 1.0.0
;; Package-Requires: ((emacs "27.1"))
;; Keywords: languages

;;; Commentary:

;; A micro-program is told by its first line, "Micro Instructions:"; `vornix-mode' is chosen
;; for such a file whatever its name (see `magic-mode-alist').  The mode colours the block
;; headers, element names, constants and operators, and knows neither indentation nor
;; comments (the language has none).
;;
;; M-x compile runs the checker with compiler-style findings, and the error regexp
;; `vornix' reads them: errors, warnings and notes with line and column.
;;
;; With eglot, M-x eglot (or `eglot-ensure' in `vornix-mode-hook') starts `vornix-ls';
;; eglot shows its diagnostics through flymake.  Without a language server,
;; `vornix-flymake' is a flymake backend that runs the checker on the saved file.

;;; Code:

(require 'compile)

(defgroup vornix nil
  "Vornix micro-programs."
  :group 'languages
  :prefix "vornix-")

(defcustom vornix-executable "Vornix"
  "The checker: a file name, or a command found on `exec-path'."
  :type 'string)

(defcustom vornix-specification nil
  "The specification name passed to the checker (as in \"Vornix prog cpu\"), or nil."
  :type '(choice (const :tag "None" nil) string))

(defcustom vornix-language-server '("vornix-ls")
  "The language server's command line, for eglot."
  :type '(repeat string))

(defconst vornix-header-regexp
  "^[ \t]*\\(?:Micro Instructions\\|Micro Operations\\|Logical Conditions\\) ?:"
  "A block header.")

(defconst vornix-font-lock-keywords
  `(("^[ \t]*Logical Conditions ?:.*?File[ \t]+Draw" . font-lock-preprocessor-face)
    (,vornix-header-regexp . font-lock-preprocessor-face)
    ("x\"[0-9A-Fa-f]*\"" . font-lock-constant-face)
    ("\"[01|]+\"" . font-lock-constant-face)
    ("\\_<Y[0-9]+\\_>" . font-lock-type-face)
    ("\\_<y[0-9]+\\_>" . font-lock-function-name-face)
    ("\\_<x[0-9]+\\_>" . font-lock-builtin-face)
    ("\\_<[0-9]+\\_>" . font-lock-constant-face)
    ("\\_<[A-Za-z_][A-Za-z0-9_]*\\_>" . font-lock-variable-name-face)
    (":=\\|\\\\=\\|<=\\|>=\\|&&\\|||\\|[<>=+^!-]" . font-lock-keyword-face)
    ;; a character that cannot start a token
    ("[^][ \t\n\r[:alnum:]_!()+,.:;={}<>^&|\\\"-]\\|&&?\\||\\|\\\\" . font-lock-warning-face))
  "Highlighting of micro-programs.")

(defvar vornix-mode-syntax-table
  (let ((table (make-syntax-table)))
    (modify-syntax-entry ?_ "_" table)
    ;; no strings and no comments: the constants are coloured by `vornix-font-lock-keywords'
    (modify-syntax-entry ?\" "." table)
    (modify-syntax-entry ?\\ "." table)
    (dolist (c '(?: ?= ?+ ?- ?^ ?& ?| ?! ?< ?> ?, ?\; ?.))
      (modify-syntax-entry c "." table))
    table)
  "Syntax table of `vornix-mode'.")

(defun vornix-compile-command (file)
  "The command that checks FILE with compiler-style findings."
  (mapconcat #'identity
             (delq nil (list vornix-executable "-q" "--diagnostics=gcc" "--color=never"
                             (shell-quote-argument (file-name-nondirectory file))
                             (and vornix-specification
                                  (shell-quote-argument vornix-specification))))
             " "))

;;;###autoload
(define-derived-mode vornix-mode prog-mode "Vornix"
  "Major mode for Vornix micro-programs."
  :syntax-table vornix-mode-syntax-table
  (setq-local font-lock-defaults '(vornix-font-lock-keywords t))
  (setq-local comment-start nil)
  (setq-local comment-end "")
  (setq-local indent-line-function #'ignore)
  (setq-local electric-indent-inhibit t)
  (when buffer-file-name
    (setq-local compile-command (vornix-compile-command buffer-file-name)))
  (add-hook 'flymake-diagnostic-functions #'vornix-flymake nil t))

;;;###autoload
(add-to-list 'magic-mode-alist '("\\`[ \t]*Micro Instructions ?:" . vornix-mode))

;; Compiler-style findings: FILE:LINE:COLUMN: error|warning|note: MESSAGE
(defconst vornix-compilation-regexp
  '(vornix "^\\([^:\n]+\\):\\([0-9]+\\):\\([0-9]+\\): \\(?:error\\|\\(warning\\)\\|\\(note\\)\\): "
           1 2 3 (4 . 5))
  "The `compilation-error-regexp-alist-alist' entry for the checker's findings.")

(add-to-list 'compilation-error-regexp-alist-alist vornix-compilation-regexp)
(add-to-list 'compilation-error-regexp-alist 'vornix)

;;; eglot

(defun vornix-eglot-contact (&optional _interactive)
  "The command line eglot starts for a `vornix-mode' buffer."
  vornix-language-server)

(with-eval-after-load 'eglot
  (defvar eglot-server-programs)
  (add-to-list 'eglot-server-programs '(vornix-mode . vornix-eglot-contact)))

;;; flymake

(defvar-local vornix--flymake-process nil)

(defun vornix-flymake-parse (buffer output)
  "Flymake diagnostics for BUFFER from the checker's compiler-style OUTPUT."
  (let ((file (file-name-nondirectory (buffer-file-name buffer)))
        (pattern (cadr vornix-compilation-regexp))
        diagnostics)
    (with-temp-buffer
      (insert output)
      (goto-char (point-min))
      (while (re-search-forward (concat pattern "\\(.*\\)$") nil t)
        (when (equal (file-name-nondirectory (match-string 1)) file)
          (let* ((line (string-to-number (match-string 2)))
                 (column (string-to-number (match-string 3)))
                 (type (cond ((match-beginning 4) :warning) ((match-beginning 5) :note)
                             (t :error)))
                 (region (flymake-diag-region buffer line column)))
            (push (flymake-make-diagnostic buffer (car region) (cdr region) type
                                           (match-string 6))
                  diagnostics)))))
    (nreverse diagnostics)))

(defun vornix-flymake (report-fn &rest _args)
  "Flymake backend: runs the checker on the saved file and REPORT-FN's its findings.
Nothing is reported while the buffer has unsaved changes (the checker reads the file)."
  (require 'flymake)
  (when (process-live-p vornix--flymake-process)
    (kill-process vornix--flymake-process))
  (let ((source (current-buffer)))
    (if (or (not buffer-file-name) (buffer-modified-p)
            (not (executable-find vornix-executable)))
        (funcall report-fn nil)
      (let ((output (generate-new-buffer " *vornix-flymake*"))
            (default-directory (file-name-directory buffer-file-name)))
        (setq vornix--flymake-process
              (make-process
               :name "vornix-flymake" :noquery t :connection-type 'pipe :buffer output
               :command (list shell-file-name shell-command-switch
                              (concat (vornix-compile-command buffer-file-name) " 2>&1"))
               :sentinel
               (lambda (process _event)
                 (when (memq (process-status process) '(exit signal))
                   (unwind-protect
                       (when (and (buffer-live-p source)
                                  (eq process (buffer-local-value 'vornix--flymake-process source)))
                         (funcall report-fn
                                  (vornix-flymake-parse
                                   source (with-current-buffer output (buffer-string)))))
                     (kill-buffer output))))))))))

(provide 'vornix-mode)
;;; vornix-mode.el ends here
