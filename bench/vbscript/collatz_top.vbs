' A tight integer loop at the top level: Collatz chain lengths in module-level variables.
Dim limit, i, k, count, best, bestAt
limit = CLng(InputBox("n"))
best = 0
bestAt = 0
For i = 1 To limit
  k = i
  count = 0
  Do While k <> 1
    If k Mod 2 = 0 Then
      k = k \ 2
    Else
      k = 3 * k + 1
    End If
    count = count + 1
  Loop
  If count > best Then
    best = count
    bestAt = i
  End If
Next
MsgBox bestAt & " " & best
