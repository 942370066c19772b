;;; vornix_mode_test.el --- ERT tests of vornix-mode  -*- lexical-binding: t -*-
;; Run by vornix_mode.sh: emacs --batch -l editors/emacs/vornix-mode.el -l this -f ert-run-tests-batch-and-exit

(require 'ert)
(require 'vornix-mode)

(defconst vornix-test-program
  "Micro Instructions:
Y1 = y1 y2

Micro Operations:
y1: acc := mem(7-0) + x\"ff\"
y2: pc := \"10|1\" && pc
y3: pc := # pc

Logical Conditions: File Draw
x1: pc >= 1 ^ acc
")

(defun vornix-test-face-at (line column)
  (save-excursion
    (goto-char (point-min))
    (forward-line (1- line))
    (move-to-column (1- column))
    (get-text-property (point) 'face)))

(ert-deftest vornix-mode-faces ()
  (with-temp-buffer
    (insert vornix-test-program)
    (vornix-mode)
    (font-lock-ensure)
    (dolist (expected '((1 1 font-lock-preprocessor-face) (2 1 font-lock-type-face)
                        (2 4 font-lock-keyword-face) (2 6 font-lock-function-name-face)
                        (5 5 font-lock-variable-name-face) (5 9 font-lock-keyword-face)
                        (5 15 nil) (5 16 font-lock-constant-face) (5 17 font-lock-keyword-face)
                        (5 23 font-lock-constant-face) (6 11 font-lock-constant-face)
                        (6 18 font-lock-keyword-face) (7 11 font-lock-warning-face)
                        (9 1 font-lock-preprocessor-face) (9 25 font-lock-preprocessor-face)
                        (10 1 font-lock-builtin-face) (10 8 font-lock-keyword-face)))
      (pcase-let ((`(,line ,column ,face) expected))
        (should (equal (list line column (vornix-test-face-at line column))
                       (list line column face)))))))

(ert-deftest vornix-mode-has-no-comments-and-no-indentation ()
  (with-temp-buffer
    (insert "y1:   acc := pc")
    (vornix-mode)
    (should (null comment-start))
    (should (eq indent-line-function #'ignore))
    (indent-according-to-mode)
    (should (equal (buffer-string) "y1:   acc := pc"))))

(ert-deftest vornix-mode-chosen-by-the-first-line ()
  (let ((auto-mode-alist '(("\\.txt\\'" . text-mode))))
    (with-temp-buffer
      (setq buffer-file-name "/tmp/anything.txt")
      (insert vornix-test-program)
      (set-auto-mode)
      (should (eq major-mode 'vornix-mode))
      (erase-buffer)
      (insert "Shopping list\n")
      (set-auto-mode)
      (should (eq major-mode 'text-mode))
      (set-buffer-modified-p nil)
      (setq buffer-file-name nil))))

(defconst vornix-test-output
  "prog.txt:2:9: error: Y1: race condition for 'a' in Micro Operations: y1 y2 [race]
prog.txt:5:1: note: micro-operation y1 is defined here
prog.txt:5:10: warning: y1: different access width of 'b' (8) and '1' (1) [width-constant]
prog.log: 1 error, 1 warning
")

(ert-deftest vornix-compile-regexp-reads-the-findings ()
  (let ((regexp (nth 1 vornix-compilation-regexp))
        found)
    (dolist (line (split-string vornix-test-output "\n" t))
      (when (string-match regexp line)
        (push (list (match-string 1 line) (match-string 2 line) (match-string 3 line)
                    (cond ((match-beginning 4) 'warning) ((match-beginning 5) 'info) (t 'error)))
              found)))
    (should (equal (nreverse found)
                   '(("prog.txt" "2" "9" error) ("prog.txt" "5" "1" info)
                     ("prog.txt" "5" "10" warning)))))
  (should (memq 'vornix compilation-error-regexp-alist))
  ;; and M-x compile's own parser finds the three
  (with-temp-buffer
    (insert vornix-test-output)
    (let ((compilation-error-regexp-alist '(vornix)))
      (compilation-mode)
      (compilation--ensure-parse (point-max))
      (goto-char (point-min))
      (let (types)
        (while (not (eobp))
          (let ((message (get-text-property (line-beginning-position) 'compilation-message)))
            (when message (push (compilation--message->type message) types)))
          (forward-line 1))
        ;; 2 error, 1 warning, 0 info
        (should (equal (nreverse types) '(2 0 1)))))))

(ert-deftest vornix-compile-command-names-the-file ()
  (with-temp-buffer
    (setq buffer-file-name "/tmp/d/prog.txt")
    (let ((vornix-specification "cpu"))
      (vornix-mode)
      (should (equal compile-command "Vornix -q --diagnostics=gcc --color=never prog.txt cpu")))
    (set-buffer-modified-p nil)
    (setq buffer-file-name nil)))

(ert-deftest vornix-eglot-entry ()
  (require 'eglot)
  (let ((entry (assoc 'vornix-mode eglot-server-programs)))
    (should entry)
    (should (equal (funcall (cdr entry) nil) '("vornix-ls")))))

(ert-deftest vornix-flymake-parses-the-findings ()
  (with-temp-buffer
    (insert "Micro Instructions:\nY1 = y1 y2\n\nMicro Operations:\ny1:\ta := b + 1\n")
    (setq buffer-file-name "/tmp/d/prog.txt")
    (vornix-mode)
    (should (memq #'vornix-flymake flymake-diagnostic-functions))
    (let ((diagnostics (vornix-flymake-parse (current-buffer) vornix-test-output)))
      (should (equal (mapcar #'flymake-diagnostic-type diagnostics) '(:error :note :warning)))
      (should (equal (flymake-diagnostic-text (car diagnostics))
                     "Y1: race condition for 'a' in Micro Operations: y1 y2 [race]")))
    (set-buffer-modified-p nil)
    (setq buffer-file-name nil)))
